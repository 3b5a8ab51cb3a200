x = 1
if x == 1:
# buraya kod gelecek
print("bitti")
