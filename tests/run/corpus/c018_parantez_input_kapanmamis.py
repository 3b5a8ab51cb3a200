yas = int(input("Yaşın kaç? ")
print(yas)
