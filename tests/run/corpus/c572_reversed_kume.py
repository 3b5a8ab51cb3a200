sayilar = {3, 1, 2}
for s in reversed(sayilar):
    print(s)
