ogrenci = {"ad": "Ali", "yas": 13
print(ogrenci)
