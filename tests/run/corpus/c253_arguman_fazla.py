def topla(a, b):
    return a + b
print(topla(1, 2, 3))
