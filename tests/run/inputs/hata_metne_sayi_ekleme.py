# yanıtlar: 15
yas = input("Yaşın: ")
print(yas + 1)  # hata: TypeError
