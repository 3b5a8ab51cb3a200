tarih = "2024-05"
yil, ay, gun = tarih.split("-")
