ad, soyad = "Ali"
