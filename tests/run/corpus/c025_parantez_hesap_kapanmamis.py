a = 5
ortalama = (a + 7 / 2
print(ortalama)
