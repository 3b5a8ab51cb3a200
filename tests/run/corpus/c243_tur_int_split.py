tarih = 2024
print(tarih.split())
