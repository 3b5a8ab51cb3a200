cevap = "evet"
if cevap == evet:
    print("Tamam")
