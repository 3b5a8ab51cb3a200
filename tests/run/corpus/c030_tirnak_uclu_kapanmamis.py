aciklama = """Bu program
not ortalaması hesaplar
print(aciklama)
