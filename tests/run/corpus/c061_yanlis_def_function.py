function topla(a, b):
    return a + b
