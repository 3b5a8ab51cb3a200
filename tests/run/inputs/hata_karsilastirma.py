# yanıtlar: 20
yas = input("Yaş: ")
if yas > 18:  # hata: TypeError
    print("reşit")
