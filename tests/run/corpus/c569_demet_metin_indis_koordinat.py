nokta = (5, 12)
print(nokta["y"])
