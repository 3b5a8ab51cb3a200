stok = {}
print(stok["elma"])
