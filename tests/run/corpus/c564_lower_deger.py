sehir = "İSTANBUL"
print(sehir.lower(sehir))
