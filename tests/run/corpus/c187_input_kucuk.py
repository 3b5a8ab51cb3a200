puan = input("Puan: ")
if puan < 50:
    print("Kaldın")
