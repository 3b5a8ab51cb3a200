can = 3
def hasar():
    can -= 1
hasar()
print(can)
