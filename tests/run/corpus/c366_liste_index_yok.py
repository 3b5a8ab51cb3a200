sayilar = [1, 2, 3]
print(sayilar.index(7))
