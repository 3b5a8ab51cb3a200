a = 4
b = 5
print("Toplam: " + a + b)
