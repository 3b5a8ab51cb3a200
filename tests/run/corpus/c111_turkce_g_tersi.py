değer = 40
print(deger + 2)
