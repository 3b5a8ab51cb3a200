in = 4
