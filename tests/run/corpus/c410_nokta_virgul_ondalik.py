alan = 3,14 * 2 * 2
print(alan + 1)
