deger = float("nan")
print(int(deger))
