sayi = 5
del sayi
print(sayi)
