def puan_ekle():
    puan += 10
    return puan
puan_ekle()
