notlar = {"ali": 85, "veli": 70}
print(notlar[ali])
