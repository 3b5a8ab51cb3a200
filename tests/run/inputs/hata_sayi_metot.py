# yanıtlar: 5
sayi = int(input("Sayı: "))
print(sayi.upper())  # hata: AttributeError
