sayi = int("3,5")
