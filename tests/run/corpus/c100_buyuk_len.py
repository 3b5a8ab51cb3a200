isim = "Ece"
print(Len(isim))
