for i in renge(3):
    print(i)
