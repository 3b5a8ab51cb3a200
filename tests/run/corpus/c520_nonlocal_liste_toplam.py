def hesap(sayilar):
    toplam = 0
    def ekle(x):
        toplam = toplam + x
    for s in sayilar:
        ekle(s)
    return toplam
print(hesap([1, 2, 3]))
