import math
sayi = input("Sayı: ")
print(math.sqrt(sayi))
