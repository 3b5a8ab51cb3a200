a = 1
b = 2
if a == 1 and b = 2:
    print("ikisi de")
