puan = 72
durum = ("geçti" if puan >= 50
print(durum)
