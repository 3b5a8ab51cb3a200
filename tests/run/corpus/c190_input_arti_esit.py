toplam = 0
sayi = input("Sayı: ")
toplam += sayi
