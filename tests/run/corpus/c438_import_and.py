import random and math
print(random.randint(1, 6))
