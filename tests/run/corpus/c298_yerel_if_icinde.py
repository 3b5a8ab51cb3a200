def not_hesapla(p):
    if p > 50:
        sonuc = "geçti"
    return sonuc
print(not_hesapla(30))
