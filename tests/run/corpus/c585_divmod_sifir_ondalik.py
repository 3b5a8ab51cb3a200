uzunluk = 7.5
print(divmod(uzunluk, 0))
