renkler = [kırmızı, mavi, yeşil]
