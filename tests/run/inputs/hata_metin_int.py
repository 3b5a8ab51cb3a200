# yanıtlar: on beş
yas = int(input("Yaşın: "))  # hata: ValueError
print(yas)
