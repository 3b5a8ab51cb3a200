fed topla(a, b):
    return a + b
