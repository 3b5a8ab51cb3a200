yas = 12
print(yaş)
