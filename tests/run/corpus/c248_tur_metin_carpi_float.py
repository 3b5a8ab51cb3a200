cizgi = "-"
print(cizgi * 2.5)
