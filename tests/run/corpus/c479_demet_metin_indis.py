konum = (3, 4)
print(konum["x"])
