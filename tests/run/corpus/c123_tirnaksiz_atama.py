sehir = İstanbul
print(sehir)
