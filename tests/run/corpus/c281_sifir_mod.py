x = 7
print(x % 0)
