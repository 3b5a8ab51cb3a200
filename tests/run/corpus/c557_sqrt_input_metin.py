from math import sqrt
sayi = input("Sayı: ")
print(sqrt(sayi))
