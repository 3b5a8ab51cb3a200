print("Toplama programı")
>>> x = 5
print(x)
