# yanıtlar: Ali | 15 | İzmir
ad = input("Ad: ")
yas = int(input("Yaş: "))
sehir = input("Şehir: ")
print(ad, yas + 1, sehir)
