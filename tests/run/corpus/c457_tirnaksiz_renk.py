renk = input("Renk: ")
# kalemin rengi
kalem_rengi = kirmizi
print(kalem_rengi)
