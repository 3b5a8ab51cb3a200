sayilar = [5, 3, 8]
sirali = sayilar.sort()
sirali.append(1)
