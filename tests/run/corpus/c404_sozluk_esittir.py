ogrenci = {"ad" = "Ali"}
