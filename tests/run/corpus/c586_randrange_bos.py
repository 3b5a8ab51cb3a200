import random
sayi = random.randrange(0)
