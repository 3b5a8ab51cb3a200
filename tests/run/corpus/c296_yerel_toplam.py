toplam = 0
def ekle(x):
    print(x)
    toplam = toplam + x
ekle(5)
