a = 10
print(a / 0)
