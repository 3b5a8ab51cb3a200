import random
takim = ["Ece", "Mert", "Can", "Ada"]
secilen = random.sample(takim, 6)
