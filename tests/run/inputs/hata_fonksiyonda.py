# yanıtlar: 0
def ortalama(toplam, adet):
    return toplam / adet  # hata: ZeroDivisionError

adet = int(input("Kaç kişi: "))
print(ortalama(100, adet))
