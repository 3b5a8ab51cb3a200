not_ = 45
sonuc = ("Geçti" if not_ >= 50
print(sonuc)
