sayi = input("Sayı: ")
if sayi % 2 == 0:
    print("çift")
