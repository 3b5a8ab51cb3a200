x = 2
if x == 2:
    print("iki")
        print("yine iki")
