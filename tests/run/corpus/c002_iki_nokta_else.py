not_ortalamasi = 72
if not_ortalamasi >= 50:
    print("Geçtin")
else
    print("Kaldın")
