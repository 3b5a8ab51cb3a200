sayi = int("")
