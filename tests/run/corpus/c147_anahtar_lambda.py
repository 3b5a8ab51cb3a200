lambda = 2.5
