import random
renkler = {"kırmızı", "mavi", "sarı"}
secim = random.sample(renkler, 2)
