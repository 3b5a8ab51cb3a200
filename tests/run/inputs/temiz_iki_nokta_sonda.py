# yanıtlar: evet
cevap = input("Devam edilsin mi:")
print(cevap)
