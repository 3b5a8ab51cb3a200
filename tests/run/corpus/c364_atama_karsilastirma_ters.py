toplam == 0
print(toplam)
