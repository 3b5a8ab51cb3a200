import math
print(Math.sqrt(9))
