isim = "liste"
veri = open(isim + ".tx").read()
