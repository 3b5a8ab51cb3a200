ad = "Ali"
print(f"Merhaba {}")
