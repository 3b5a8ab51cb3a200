ad = input(“Adın ne? ”)
