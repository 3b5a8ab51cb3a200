stok = {"kalem": 5}
urun = None
print(stok[urun])
