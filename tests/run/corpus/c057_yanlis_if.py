x = 5
fi x > 3:
    print("büyük")
