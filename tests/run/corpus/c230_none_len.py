def liste_yap():
    l = [1, 2]
print(len(liste_yap()))
