sayilar = [1 2 3]
