ad = "Ali"
print("{} {} yaşında".format(ad))
