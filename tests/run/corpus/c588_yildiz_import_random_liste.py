from random import *
from math import *
secenekler = []
print(choice(secenekler))
