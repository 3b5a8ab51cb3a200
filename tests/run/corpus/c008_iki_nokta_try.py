try
    sayi = int("12")
except ValueError:
    print("Hata")
