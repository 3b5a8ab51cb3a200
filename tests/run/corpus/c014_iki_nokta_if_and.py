yas = 15
boy = 160
if yas > 12 and boy > 150
    print("Binebilirsin")
