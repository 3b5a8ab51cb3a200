ad = "Can"
print(f"Merhaba {ad})
