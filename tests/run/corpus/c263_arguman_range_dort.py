for i in range(1, 10, 2, 1):
    print(i)
