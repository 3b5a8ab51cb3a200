# yanıtlar: 3 | 4 | q
while True:
    s = input("Sayı (çıkmak için q): ")
    if s == "q":
        break
    print(int(s) ** 2)
