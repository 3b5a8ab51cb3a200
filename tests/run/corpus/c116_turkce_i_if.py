x = 3
ıf x > 1:
    print(x)
