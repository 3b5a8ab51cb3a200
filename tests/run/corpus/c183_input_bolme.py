sayi = input("Sayı: ")
print(sayi / 2)
