sayilar = ["1", "2"]
print(int(sayilar))
