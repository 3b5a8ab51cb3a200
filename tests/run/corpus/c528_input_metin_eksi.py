dogum = input("Doğum yılın: ")
yas = 2024 - dogum
print(yas)
