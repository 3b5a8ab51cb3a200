print("Sayılar:")
for sayi in range():
    print(sayi)
