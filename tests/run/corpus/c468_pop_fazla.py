renkler = ["mavi", "yeşil"]
renkler.pop(4)
