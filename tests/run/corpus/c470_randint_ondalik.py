import random
ust = 10 / 4
print(random.randint(1, ust))
