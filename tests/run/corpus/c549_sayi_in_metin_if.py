sifre = input("Şifre: ")
# şifrede 1 var mı?
if 1 in sifre:
    print("Rakam var")
