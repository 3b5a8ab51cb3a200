sayilar = [4, 2, 8]
min = sayilar[0]
print(min(sayilar))
