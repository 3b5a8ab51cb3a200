def son_eleman(liste):
    for eleman in liste:
        son = eleman
    return son
print(son_eleman([]))
