sozluk = {"elma": "apple"}
print(sözlük["elma"])
