class Hayvan:
    # özellikler sonra
kedi = Hayvan()
