sayilar = [10, 20,
    30)
print(sum(sayilar))
