ad = "Ali"
mesaj = "Merhaba {ad}" / 2
