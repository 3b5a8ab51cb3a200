x = 5
if x > 3 == TRUE:
    print(x)
