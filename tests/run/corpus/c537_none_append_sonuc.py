liste = [1, 2]
liste = liste.append(3)
liste.append(4)
