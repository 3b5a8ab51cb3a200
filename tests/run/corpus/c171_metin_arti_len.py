isim = "Yusuf"
print("Adın " + len(isim) + " harf")
