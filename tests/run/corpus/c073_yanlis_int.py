sayi = itn("5")
