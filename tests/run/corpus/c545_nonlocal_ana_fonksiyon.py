def artir():
    nonlocal sayac
    sayac += 1
artir()
