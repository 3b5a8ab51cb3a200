def yaz():
    print(skor)
yaz()
