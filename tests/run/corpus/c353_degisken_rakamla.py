1sayi = 5
