# yanıtlar: (boş)
ad = input("Adın: ")
print(ad[0])  # hata: IndexError
