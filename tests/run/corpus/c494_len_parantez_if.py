isim = input("İsmin: ")
if len(isim > 5:
    print("Uzun isim")
