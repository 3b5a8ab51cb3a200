renk = "mavi"
if renk == "kırmızı":
    print("dur")
elif renk = "mavi":
    print("geç")
