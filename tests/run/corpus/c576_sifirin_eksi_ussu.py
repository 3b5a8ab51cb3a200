taban = 0.0
print(taban ** -2)
