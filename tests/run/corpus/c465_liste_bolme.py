notlar = [70, 80, 90]
ortalama = notlar / 3
print(ortalama)
