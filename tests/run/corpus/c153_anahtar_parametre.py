def kaydet(class):
    print(class)
