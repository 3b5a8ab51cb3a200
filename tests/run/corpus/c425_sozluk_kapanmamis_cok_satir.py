öğrenciler = {
    "Ali": 90,
    "Ayşe": 75,
    "Can": 60

for ad in öğrenciler:
    print(ad, öğrenciler[ad])
