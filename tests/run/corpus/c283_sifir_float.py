hiz = 3.5
print(hiz / 0)
