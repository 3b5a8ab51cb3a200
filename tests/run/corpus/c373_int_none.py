deger = None
sayi = int(deger)
