nokta = (3, 4)
print(nokta[2])
