ad = input("Adın ne?)
print(ad)
