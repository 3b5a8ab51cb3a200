isimler = ["ali", "can"]
print(isimler.upper())
