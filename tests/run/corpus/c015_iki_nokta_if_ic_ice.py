sayi = 8
if sayi > 0:
    print("pozitif")
    if sayi % 2 == 0
        print("çift")
