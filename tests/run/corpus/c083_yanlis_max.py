sayilar = [4, 9, 2]
print(maks(sayilar))
