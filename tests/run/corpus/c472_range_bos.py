for i in range():
    print(i)
