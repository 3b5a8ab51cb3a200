for i in range(3):
    satir = "Satır "
    print(satir + i)
