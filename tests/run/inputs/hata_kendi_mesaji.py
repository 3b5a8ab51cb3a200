# yanıtlar: 200
yas = int(input("Yaş: "))
if yas > 150:
    raise ValueError("Geçersiz yaş: " + str(yas))  # hata: ValueError
