n = input("Kaç kez? ")
for i in range(n):
    print(i)
