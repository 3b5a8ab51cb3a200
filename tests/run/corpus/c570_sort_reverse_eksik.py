yaslar = [12, 15, 11]
yaslar.sort(True)
