sayilar = [3, 8, 11, 4]
etiketler = ["çift" if s % 2 == 0 else "tek" for s in sayilar
print(etiketler)
