import math
buyuk = math.inf
print(int(buyuk))
