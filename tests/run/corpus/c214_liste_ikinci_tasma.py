adlar = ["Ali", "Can", "Efe"]
yaslar = [12, 13]
print(adlar[2], yaslar[2])
