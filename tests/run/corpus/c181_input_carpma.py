a = input("a: ")
b = input("b: ")
print(a * b)
