def nokta_yaz(isim, (x, y)):
    print(isim, x, y)
nokta_yaz("A", (1, 2))
