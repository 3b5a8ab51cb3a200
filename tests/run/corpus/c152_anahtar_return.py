return = 0
