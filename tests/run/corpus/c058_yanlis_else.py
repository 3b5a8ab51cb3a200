x = 5
if x > 10:
    print("büyük")
esle:
    print("küçük")
