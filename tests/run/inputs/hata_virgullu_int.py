# yanıtlar: 3,5
sayi = int(input("Bir sayı: "))  # hata: ValueError
