notlar = {"ali": 90}
print(notlar("ali"))
