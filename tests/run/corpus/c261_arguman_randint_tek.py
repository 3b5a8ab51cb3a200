import random
zar = random.randint(6)
