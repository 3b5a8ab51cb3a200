def carp(a, b):
        sonuc = a * b
    return sonuc
print(carp(2, 3))
