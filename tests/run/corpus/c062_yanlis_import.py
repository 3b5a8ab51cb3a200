improt random
print(random.randint(1, 6))
