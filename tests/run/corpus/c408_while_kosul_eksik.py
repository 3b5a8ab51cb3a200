while:
    print("döngü")
