# yanıtlar: x
metin = input("Sayı: ")
try:
    sayi = int(metin)
except ValueError:
    print(tanimsiz)  # hata: NameError
