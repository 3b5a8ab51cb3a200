ad = "ali"
print(ad.uper())
