def hesapla():
    # burayı sonra yazacağım
print("Program başladı")
