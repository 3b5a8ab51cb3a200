def kare(x):
    retrun x * x
print(kare(3))
