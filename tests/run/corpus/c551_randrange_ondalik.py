import random
print(random.randrange(2.5))
