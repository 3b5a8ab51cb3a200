x = int(input())
if x > 10;
    print("büyük")
