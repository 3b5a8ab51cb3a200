# yanıtlar: 12:30
saat, dakika = input("Saat (ss:dd): ").split(":")
print(int(saat) * 60 + int(dakika))
