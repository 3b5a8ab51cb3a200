import random
sayi = random.rastgele(1, 10)
