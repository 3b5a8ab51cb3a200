notlar = {"ali": 90}
print(notlar.keys()[0])
