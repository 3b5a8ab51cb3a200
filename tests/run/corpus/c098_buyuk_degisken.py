Sayi = 10
print(sayi + 1)
