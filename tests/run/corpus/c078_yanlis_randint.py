import random
zar = random.randit(1, 6)
