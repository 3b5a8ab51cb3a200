kayit = None
print(kayit.ad)
