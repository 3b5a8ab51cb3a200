ogrenciler = ["Ali", "Can"]
print(ogrenciler["Ali"])
