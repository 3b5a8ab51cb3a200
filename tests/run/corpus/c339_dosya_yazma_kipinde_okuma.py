f = open("c_yazma.txt", "w")
icerik = f.read()
