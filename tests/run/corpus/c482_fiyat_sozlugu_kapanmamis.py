print("Kantin")
fiyatlar = {"simit": 10,
           "ayran": 8,
           "tost": 25
toplam = fiyatlar["simit"] + fiyatlar["tost"]
print(toplam)
