devam_mı = "e"
while devam_mı = "e":
    devam_mı = input("Devam? ")
