if True:
    print("merhaba")
