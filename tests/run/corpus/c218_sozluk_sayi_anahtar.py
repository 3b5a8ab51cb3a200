sinif = {1: "Ali", 2: "Veli"}
print(sinif["1"])
