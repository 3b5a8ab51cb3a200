def puan():
    pass
if puan() > 50:
    print("iyi")
