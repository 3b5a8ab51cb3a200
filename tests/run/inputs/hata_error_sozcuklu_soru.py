# yanıtlar: x
kod = int(input("Error: kodu girin: "))  # hata: ValueError
