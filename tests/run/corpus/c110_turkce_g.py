ogrenci = "Burak"
print(öğrenci)
