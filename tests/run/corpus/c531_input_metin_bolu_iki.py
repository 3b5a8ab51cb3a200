n1 = int(input("1. not: "))
n2 = input("2. not: ")
ort = (n1 + n2) / 2
print(ort)
