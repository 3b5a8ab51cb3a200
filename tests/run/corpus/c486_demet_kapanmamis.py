renk = (255, 0, 0
print(renk)
