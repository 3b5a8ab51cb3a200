renk = input("Renk: ")
if renk == "kırmızı":
    print("dur")
elif renk = "yeşil":
    print("geç")
