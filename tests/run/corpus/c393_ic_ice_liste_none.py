tablo = []
satir = [1, 2].append(3)
print(satir[0])
