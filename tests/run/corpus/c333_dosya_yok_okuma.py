dosya = open("notlar.txt")
