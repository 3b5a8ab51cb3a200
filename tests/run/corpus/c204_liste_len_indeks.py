notlar = [60, 70, 80, 90]
print(notlar[len(notlar)])
