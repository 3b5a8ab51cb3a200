notlar = [50, 60]
if notlar > 40:
    print("geçti")
