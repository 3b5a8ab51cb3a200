global = 10
