liste = [1, 2]
print(liste[-3])
