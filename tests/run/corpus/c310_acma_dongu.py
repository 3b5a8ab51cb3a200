ogrenciler = [("Ali", 12, "9A"), ("Can", 13, "9B")]
for ad, yas in ogrenciler:
    print(ad, yas)
