try:
sayi = int("5")
except ValueError:
    pass
