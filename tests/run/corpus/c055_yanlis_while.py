sayac = 0
whlie sayac < 5:
    sayac += 1
