# yanıtlar: Çağla | Yılmaz
isim = input("İsim: ")
soyisim = input("Soyisim:")
print(isim + 5)  # hata: TypeError
