girdi = input().split()
sayilar = list(map(int))
