yas = 10
if yas < 12:
print("Çocuksun")
