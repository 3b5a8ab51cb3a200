int = 3
sayi = int("5")
