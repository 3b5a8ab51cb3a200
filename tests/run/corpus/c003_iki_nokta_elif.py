puan = 85
if puan >= 90:
    print("Pekiyi")
elif puan >= 70
    print("İyi")
