gunler = ["Pzt", "Sal"]
print(next(gunler))
