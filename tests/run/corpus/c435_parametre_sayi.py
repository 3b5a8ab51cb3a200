def kare(4):
    return 4 * 4
print(kare())
