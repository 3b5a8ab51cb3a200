vize = 60
final = 80
ortalama = (vize * 0.4 +
            final * 0.6
print(ortalama)
