f = open("raporlar/ocak.txt", "w")
