a = 5
print(a(3 + 2))
