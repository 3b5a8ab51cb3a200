def yazdir(metin):
    print(metin)
yazdir(yazi="merhaba")
