nufus = int("1.000")
