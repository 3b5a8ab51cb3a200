sicaklik = int(input("Sıcaklık: "))
# havaya göre mesaj
print("Hava sıcak" if sicaklik > 25 else "Hava serin"
print("Program bitti")
