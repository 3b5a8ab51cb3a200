sayi = 0
def arttir():
    nonlocal sayi
    sayi += 1
arttir()
