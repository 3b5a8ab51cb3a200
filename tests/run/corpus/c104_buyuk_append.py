liste = []
liste.Append(1)
