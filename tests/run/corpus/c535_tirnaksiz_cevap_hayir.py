secim = input("Oynamak ister misin? ")
if secim == hayir:
    print("Görüşürüz")
