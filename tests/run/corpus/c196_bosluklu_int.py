telefon = int("555 123")
