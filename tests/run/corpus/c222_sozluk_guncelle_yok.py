sayac = {}
sayac["elma"] += 1
