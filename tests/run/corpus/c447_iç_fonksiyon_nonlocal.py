def sayac_yap():
    toplam = 0
    def artir():
        toplam += 1
        return toplam
    return artir()
print(sayac_yap())
