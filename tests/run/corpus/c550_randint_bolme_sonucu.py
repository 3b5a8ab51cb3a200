import random
sinir = 100 / 3
sayi = random.randint(1, sinir)
