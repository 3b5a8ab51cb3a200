x = 5
if x > 10:
    print("büyük")
elsif x > 3:
    print("orta")
