fiyat = input("Fiyat: ")
kdvli = fiyat * 1.2
print(kdvli)
