def ad_al():
    ad = "Ali"
sonuc = ad_al()
print(sonuc.upper())
