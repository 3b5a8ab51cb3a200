def bol(a, b):
    return a / b
print(bol(4, 0))
