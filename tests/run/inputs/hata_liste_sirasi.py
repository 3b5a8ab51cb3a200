# yanıtlar: 10
liste = [1, 2, 3]
sira = int(input("Sıra: "))
print(liste[sira])  # hata: IndexError
