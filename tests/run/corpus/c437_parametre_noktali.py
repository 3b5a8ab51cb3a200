def yazdir(ogrenci.ad):
    print(ad)
