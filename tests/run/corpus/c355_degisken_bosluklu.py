ogrenci adi = "Ali"
