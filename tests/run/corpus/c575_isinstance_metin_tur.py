x = 5
if isinstance(x, "int"):
    print("tam sayı")
