yas = 12
if yas = 12:
    print("On iki")
