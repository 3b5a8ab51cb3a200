print("Başla")
    print("Devam")
