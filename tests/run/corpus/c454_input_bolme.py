kilo = input("Kilon: ")
print(kilo / 2)
