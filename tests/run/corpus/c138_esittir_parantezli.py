puan = 100
if (puan = 100):
    print("tam puan")
