# yanıtlar: 1.65
boy = float(input("Boyun (m): "))
print("Boy:", boy * 100)
