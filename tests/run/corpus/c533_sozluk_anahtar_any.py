hayvanlar = {"ant": "karınca", "ari": "arı"}
print(hayvanlar[ant])
