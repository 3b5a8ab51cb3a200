renkler = {
    "kırmızı": 1,
    "mavi": 2]
print(renkler)
