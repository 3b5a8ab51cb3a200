print(toplam)
toplam = 10
