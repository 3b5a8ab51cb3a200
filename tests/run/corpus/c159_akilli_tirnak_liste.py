renkler = [“kırmızı”, “mavi”]
