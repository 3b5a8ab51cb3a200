x = input("Sayı: ")
print(x ** 2)
