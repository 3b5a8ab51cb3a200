def selamla(isim)
    print("Merhaba", isim)
selamla("Ayşe")
