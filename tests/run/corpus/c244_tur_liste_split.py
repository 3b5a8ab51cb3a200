kelimeler = ["a", "b"]
kelimeler.split(",")
