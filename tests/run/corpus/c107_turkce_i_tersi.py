isim = "Ayla"
print(ısım)
