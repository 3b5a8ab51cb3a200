# yanıtlar: 1,65
boy = float(input("Boyun (m): "))  # hata: ValueError
print(boy)
