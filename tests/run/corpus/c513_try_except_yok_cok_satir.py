try:
    sayi = int(input("Sayı: "))
    print(100 / sayi)
print("Bitti")
