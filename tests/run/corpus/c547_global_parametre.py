def guncelle(puan):
    global puan
    puan = 100
