toplam = 3 + 4
