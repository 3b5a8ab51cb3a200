toplam = 0
toplam.append(5)
