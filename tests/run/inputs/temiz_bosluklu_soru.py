# yanıtlar: Ali
ad = input("Adın ne? ")
print("Merhaba", ad)
