# yanıtlar: 12
saat, dakika = input("Saat (ss:dd): ").split(":")  # hata: ValueError
