sayac = 0
def artir():
    sayac += 1
artir()
