karisik = [3, "iki", 1]
karisik.sort()
