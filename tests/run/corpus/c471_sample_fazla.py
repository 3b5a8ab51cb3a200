import random
sinif = ["Ali", "Ece", "Can"]
secilenler = random.sample(sinif, 5)
