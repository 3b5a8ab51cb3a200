can = 3
def vur():
    print(can)
    global can
    can -= 1
vur()
