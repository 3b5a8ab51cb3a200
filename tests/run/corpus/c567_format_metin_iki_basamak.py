ad = "Kerem"
print(f"{ad:.2f}")
