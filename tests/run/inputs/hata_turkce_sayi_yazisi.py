# yanıtlar: yirmi üç
yas = int(input("Yaşınızı rakamla yazın: "))  # hata: ValueError
