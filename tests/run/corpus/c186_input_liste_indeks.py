renkler = ["kırmızı", "mavi", "yeşil"]
secim = input("Kaçıncı renk? ")
print(renkler[secim])
