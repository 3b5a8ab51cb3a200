a = input("1. sayı: ")
b = int(input("2. sayı: "))
toplam = b + a
print(toplam)
