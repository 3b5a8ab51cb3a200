sayilar = [3, 1, 2]
print(sortd(sayilar))
