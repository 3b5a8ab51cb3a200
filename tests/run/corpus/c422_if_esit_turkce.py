sayı = int(input("Bir sayı gir: "))
if sayı = 5:
    print("Beş girdin")
