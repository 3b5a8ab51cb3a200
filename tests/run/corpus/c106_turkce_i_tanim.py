sayı = 5
print(sayi * 2)
