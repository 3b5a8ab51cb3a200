# yanıtlar: Ali
ad = input("Ad:")
print(soyad)  # hata: NameError
