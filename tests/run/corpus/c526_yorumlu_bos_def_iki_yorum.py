def alan_hesapla(kenar):
    # önce kenarı al
    # sonra alanı bul
print("Alan programı")
