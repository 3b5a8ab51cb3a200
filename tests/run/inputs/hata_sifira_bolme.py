# yanıtlar: 0
bolen = int(input("Bölen: "))
print(10 / bolen)  # hata: ZeroDivisionError
