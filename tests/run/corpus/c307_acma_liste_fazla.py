renkler = ["kırmızı", "mavi", "yeşil"]
r1, r2 = renkler
