import random
sayi = random.randint(10, 1)
