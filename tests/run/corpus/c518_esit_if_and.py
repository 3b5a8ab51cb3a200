a = 5
if a > 0 and a = 5:
    print("beş")
