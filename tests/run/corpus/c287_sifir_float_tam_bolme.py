x = 7.5
print(x // 0)
