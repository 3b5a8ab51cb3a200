>>> def kare(n):
...     return n * n
print(kare(3))
