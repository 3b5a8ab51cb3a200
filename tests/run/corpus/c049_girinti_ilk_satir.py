  isim = "Mert"
print(isim)
