toplam = 100
for i in range(3):
    print(toplam / i)
