# yanıtlar: (boş)
sayi = int(input("Sayı: "))  # hata: ValueError
