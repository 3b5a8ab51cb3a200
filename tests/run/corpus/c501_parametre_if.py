def kontrol(if):
    return if > 0
print(kontrol(3))
