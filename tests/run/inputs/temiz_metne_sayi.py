# yanıtlar: 123
ad = input("Adın: ")
print("Adın", len(ad), "harfli:", ad)
