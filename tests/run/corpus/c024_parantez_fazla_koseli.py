notlar = [70, 80, 90]
print(notlar[0]])
