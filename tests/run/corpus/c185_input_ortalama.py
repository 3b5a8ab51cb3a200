not1 = input("1. not: ")
not2 = input("2. not: ")
ortalama = (not1 + not2) / 2
