def hesapla(x):
    return x * 2
print(hesaplа(3))
