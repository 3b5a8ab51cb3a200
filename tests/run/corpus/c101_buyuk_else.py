x = 1
if x > 2:
    print("büyük")
Else:
    print("küçük")
