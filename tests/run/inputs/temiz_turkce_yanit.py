# yanıtlar: Şükrü Öğüç | ıİğĞüÜşŞöÖçÇ
ad = input("Adınız ve soyadınız: ")
harfler = input("Türkçe harfler: ")
print(ad.upper(), len(harfler))
