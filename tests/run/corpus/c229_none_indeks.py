veri = None
print(veri[0])
