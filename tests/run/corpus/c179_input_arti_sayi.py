yas = input("Yaşın kaç? ")
print(yas + 1)
