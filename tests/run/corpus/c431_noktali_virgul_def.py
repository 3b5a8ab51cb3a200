def selamla(ad);
    print("Merhaba", ad)
selamla("Zeynep")
