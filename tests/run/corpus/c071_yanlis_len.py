isim = "Deniz"
print(lenght(isim))
