zar = random.randint(1, 6)
