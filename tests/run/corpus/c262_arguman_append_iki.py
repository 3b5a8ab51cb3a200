liste = []
liste.append(1, 2)
