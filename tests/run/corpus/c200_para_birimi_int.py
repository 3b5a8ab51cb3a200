fiyat = int("25 TL")
