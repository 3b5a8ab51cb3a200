isim = "Ali"
isim.append("Can")
