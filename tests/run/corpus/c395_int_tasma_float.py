buyuk = 10 ** 400
print(float(buyuk))
