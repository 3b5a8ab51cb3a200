sinif = [
    "Ahmet",
    "Büşra",
    "Cemre",
    "Deniz"

for ogrenci in sinif:
    print("Merhaba", ogrenci)
