kodlar = {34: "İstanbul", 6: "Ankara"}
print(kodlar[35])
