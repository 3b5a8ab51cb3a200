ogrenci = {ad: "Ali"}
