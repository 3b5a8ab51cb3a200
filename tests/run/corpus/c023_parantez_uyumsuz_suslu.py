renkler = ["kırmızı", "mavi"}
