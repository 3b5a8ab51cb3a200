x = 3
if x > 5:
    print("büyük")
else if x > 2:
    print("orta")
