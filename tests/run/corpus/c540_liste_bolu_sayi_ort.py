puanlar = [60, 75, 90]
# ortalamayı bul
ortalama = puanlar / len(puanlar)
