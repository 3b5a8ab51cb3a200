ad = "Ali"
cevap = input("Merhaba", ad)
