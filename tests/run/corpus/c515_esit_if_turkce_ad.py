öğrenci_sayısı = 30
if öğrenci_sayısı = 30:
    print("Sınıf dolu")
