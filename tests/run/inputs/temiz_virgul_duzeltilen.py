# yanıtlar: 1,65
metin = input("Boyun (m): ")
boy = float(metin.replace(",", "."))
print(boy)
