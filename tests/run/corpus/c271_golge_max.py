max = 100
print(max(3, 7))
