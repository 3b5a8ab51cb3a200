yas = 15
print(yas.upper())
