kisi = {"adsoyad": "Ali Yılmaz"}
print(kisi["ad soyad"])
