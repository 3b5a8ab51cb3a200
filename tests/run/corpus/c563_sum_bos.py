puanlar = [5, 6]
toplam = sum()
