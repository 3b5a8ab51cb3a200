sayi = 4
continue
