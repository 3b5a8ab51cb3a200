yas = 13
mesaj = str("Yaşım", yas)
