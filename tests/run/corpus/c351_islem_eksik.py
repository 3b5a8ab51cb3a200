a = 3
b = 4
toplam = a b
