def say():
    adim += 1
    return adim
print(say())
