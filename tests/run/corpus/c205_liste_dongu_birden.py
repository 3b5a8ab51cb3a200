sayilar = [5, 10, 15]
for i in range(1, len(sayilar) + 1):
    print(sayilar[i])
