puan = 70
if puan > 90:
    print("A")
elif puan > 60;
    print("B")
