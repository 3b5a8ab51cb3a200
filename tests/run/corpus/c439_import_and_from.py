from math import sqrt and pi
print(sqrt(9))
