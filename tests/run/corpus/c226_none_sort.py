sayilar = [3, 1, 2]
sirali = sayilar.sort()
print(sirali[0])
