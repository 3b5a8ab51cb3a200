from math import *
print(sqrt(25))
print(karekok(16))
