input = "Ali"
ad = input("Adın? ")
