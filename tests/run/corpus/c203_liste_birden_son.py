renkler = ["kırmızı", "mavi", "yeşil"]
print(renkler[3])
