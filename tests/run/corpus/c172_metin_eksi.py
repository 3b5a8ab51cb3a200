yas = "13"
print(yas - 1)
