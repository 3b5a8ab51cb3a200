# yanıtlar: 42
kod = input("Error: kodu girin: ")
print("Kod", int(kod))
