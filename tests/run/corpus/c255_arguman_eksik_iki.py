def kutu(en, boy, yukseklik):
    return en * boy * yukseklik
print(kutu())
