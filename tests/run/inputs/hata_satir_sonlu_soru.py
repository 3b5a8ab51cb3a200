# yanıtlar: x
sayi = int(input("Sayı gir:\n"))  # hata: ValueError
