def kare(x):
    print(x * x)
sonuc = kare(4)
print(sonuc.bit_length())
