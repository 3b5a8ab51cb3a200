sayi = int(input("Bir sayı: ")
if sayi % 2 == 0:
    print("çift")
else:
    print("tek")
