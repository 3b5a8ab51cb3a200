from random import *
zar = randint(1, 6)
print(zar / 0)
