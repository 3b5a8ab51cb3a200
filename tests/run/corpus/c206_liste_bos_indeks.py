liste = []
print(liste[0])
