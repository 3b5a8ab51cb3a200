try:
    dosya = open("notlar.txt")
else:
    print("açılamadı")
