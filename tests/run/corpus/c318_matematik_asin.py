import math
oran = -1.5
print(math.asin(oran))
