tablo = [[1, 2], [3, 4]]
print(tablo[2][0])
