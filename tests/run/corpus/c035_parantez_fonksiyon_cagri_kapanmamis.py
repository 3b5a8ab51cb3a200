def kare(s):
    return s * s
print(kare(4)
