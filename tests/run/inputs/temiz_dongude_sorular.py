# yanıtlar: 1 | 2 | 3
toplam = 0
for i in range(3):
    toplam += int(input(f"{i + 1}. sayı: "))
print("Toplam:", toplam)
