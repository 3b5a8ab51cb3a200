puan = 60
if puan > 80:
    print("iyi")
elif puan > 50:
print("orta")
