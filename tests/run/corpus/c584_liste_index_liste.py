matris = [1, 2, 3]
print(matris.index([2, 3]))
