sayi = "3.7"
print(round(sayi))
