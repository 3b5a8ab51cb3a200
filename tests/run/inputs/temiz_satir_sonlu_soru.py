# yanıtlar: 5
sayi = int(input("Bir sayı girin:\n"))
print(sayi * sayi)
