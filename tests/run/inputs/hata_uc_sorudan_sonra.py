# yanıtlar: Ali | 15 | yok
ad = input("Ad: ")
yas = int(input("Yaş: "))
not_ = int(input("Not: "))  # hata: ValueError
