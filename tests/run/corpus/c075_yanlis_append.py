liste = []
liste.apend(5)
