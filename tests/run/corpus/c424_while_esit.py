cevap = ""
while cevap = "evet":
    cevap = input("Devam mı? ")
