# yanıtlar: 4 | 2 | 0
for i in range(3):
    b = int(input(f"{i + 1}. bölen: "))
    print(12 / b)  # hata: ZeroDivisionError
