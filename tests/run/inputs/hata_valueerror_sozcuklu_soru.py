# yanıtlar: 0
n = int(input("ValueError: mı? Sayı: "))
print(5 % n)  # hata: ZeroDivisionError
