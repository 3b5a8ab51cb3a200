konum = (3, 4)
konum[0] = 5
