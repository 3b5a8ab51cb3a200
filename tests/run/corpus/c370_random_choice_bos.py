import random
secenekler = []
print(random.choice(secenekler))
