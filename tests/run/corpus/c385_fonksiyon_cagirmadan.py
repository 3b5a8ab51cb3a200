def puan():
    return 10
toplam = 0
toplam = toplam + puan
