meyveler = ["elma", "armut", "kiraz"]
for meyve in meyveler
    print(meyve)
