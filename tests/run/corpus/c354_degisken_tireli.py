ogrenci-adi = "Ali"
