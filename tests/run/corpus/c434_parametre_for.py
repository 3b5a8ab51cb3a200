def tekrar(for):
    return for * 2
print(tekrar(3))
