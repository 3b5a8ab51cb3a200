ad = "Ali"
print("Merhaba %s" % (ad, 12))
