def iki_kat(x):
    print(x * 2)
sonuc = iki_kat(3)
print(sonuc + 1)
