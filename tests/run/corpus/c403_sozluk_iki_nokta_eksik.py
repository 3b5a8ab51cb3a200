ogrenci = {"ad": "Ali", "yas" 12}
