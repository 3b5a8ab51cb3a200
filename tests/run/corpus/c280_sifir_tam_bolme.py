elma = 12
print(elma // 0)
