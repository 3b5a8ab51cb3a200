# yanıtlar: 2.5
adet = int(input("Adet: "))  # hata: ValueError
