def us_al(taban, 2):
    return taban ** 2
print(us_al(3))
