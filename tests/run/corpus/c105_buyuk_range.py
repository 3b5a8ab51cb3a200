for i in Range(3):
    print(i)
