yil = input("Doğum yılın: ")
print(2024 - yil)
