İnput("Adın? ")
