sayi = 4
if sayi % 2 = 0:
    print("çift")
