isim = "Ali"
print(isim > 5)
