def topla(a, b):
    return a + b
print(topla(5))
