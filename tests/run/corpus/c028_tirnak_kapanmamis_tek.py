sehir = 'Ankara
print(sehir)
