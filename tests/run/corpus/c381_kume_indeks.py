renkler = {"kırmızı", "mavi"}
print(renkler[0])
