ad = "ayşe"
print(ad.upper(ad))
