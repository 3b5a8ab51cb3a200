import math and random and time
print(math.pi)
