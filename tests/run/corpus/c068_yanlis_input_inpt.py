yas = inpt("Yaşın? ")
