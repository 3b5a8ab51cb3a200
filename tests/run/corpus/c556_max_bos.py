notlar = [40, 70]
en_yuksek = max()
