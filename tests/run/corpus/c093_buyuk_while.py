n = 0
While n < 3:
    n += 1
