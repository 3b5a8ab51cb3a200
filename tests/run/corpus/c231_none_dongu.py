def isimler():
    ["Ali", "Can"]
for ad in isimler():
    print(ad)
