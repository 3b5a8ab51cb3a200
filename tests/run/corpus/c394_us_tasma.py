x = 10.5
print(x ** 1000)
