isim = "Ayşe"
print(isim[10])
