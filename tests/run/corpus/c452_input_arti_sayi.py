yas = input("Kaç yaşındasın? ")
print("Seneye", yas + 1, "olacaksın")
