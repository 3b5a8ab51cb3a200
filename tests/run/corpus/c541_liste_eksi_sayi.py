stok = [10, 20, 30]
kalan = stok - 5
