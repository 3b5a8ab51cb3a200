def oran(a, b):
    return a / b
def rapor(x):
    return oran(x, 0)
print(rapor(8))
