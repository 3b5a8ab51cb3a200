puanlar = [40, 90, 70]
puanlar.sort(True)
