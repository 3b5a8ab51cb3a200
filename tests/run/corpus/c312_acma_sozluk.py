notlar = {"ali": 90, "can": 80}
for ad, puan in notlar:
    print(ad, puan)
