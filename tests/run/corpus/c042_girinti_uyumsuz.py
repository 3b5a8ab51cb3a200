sayi = 7
if sayi > 5:
        print("büyük")
    print("bitti")
