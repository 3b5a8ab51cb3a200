with open("ogrenciler.txt", "r") as f:
    print(f.read())
