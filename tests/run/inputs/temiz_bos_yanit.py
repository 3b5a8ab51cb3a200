# yanıtlar: (boş)
ad = input("Adın (boş bırakabilirsin): ") or "misafir"
print("Hoş geldin", ad)
