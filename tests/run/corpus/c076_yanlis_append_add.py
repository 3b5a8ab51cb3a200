liste = [1, 2]
liste.add(3)
