notlar = [85.5, 90.25]
print(f"Ortalama: {notlar:.2f}")
