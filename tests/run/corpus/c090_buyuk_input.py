isim = Input("Adın? ")
