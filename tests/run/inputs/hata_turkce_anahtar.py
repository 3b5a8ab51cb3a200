# yanıtlar: çilek
fiyatlar = {"elma": 5, "armut": 7}
meyve = input("Meyve: ")
print(fiyatlar[meyve])  # hata: KeyError
