sayi = 12345
print(len(sayi))
