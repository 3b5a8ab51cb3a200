def artir():
    global puan
    puan += 1
artir()
