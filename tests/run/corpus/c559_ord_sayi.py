rakam = 7
print(ord(rakam))
