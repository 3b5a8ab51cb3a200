kelimeler = ["bir", "iki"]
print(sum(kelimeler, ""))
