ad = ınput("Adın? ")
