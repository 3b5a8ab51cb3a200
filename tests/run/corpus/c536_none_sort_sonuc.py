isimler = ["Zeynep", "Ali", "Mert"]
sirali = isimler.sort()
print(sirali[0])
