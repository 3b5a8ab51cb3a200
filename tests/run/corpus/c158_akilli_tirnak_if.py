cevap = "evet"
if cevap == “evet”:
    print("tamam")
