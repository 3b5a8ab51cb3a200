sonuc = 8
print(sonuç)
