adet = 0
fiyat = 40
print(fiyat / adet)
