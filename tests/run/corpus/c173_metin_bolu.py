toplam = "100"
print(toplam / 4)
