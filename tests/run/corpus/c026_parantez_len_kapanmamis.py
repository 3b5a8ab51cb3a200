isim = "Zeynep"
print(len(isim)
