toplam = 50
kisi = 0
print(toplam / kisi)
