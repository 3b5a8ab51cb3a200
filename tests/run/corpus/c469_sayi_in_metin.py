telefon = "05321234567"
if 5 in telefon:
    print("var")
