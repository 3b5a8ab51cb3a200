import math
x = -5
print(math.log10(x))
