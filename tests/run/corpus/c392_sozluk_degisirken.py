stok = {"elma": 0, "armut": 3}
for meyve in stok:
    del stok[meyve]
