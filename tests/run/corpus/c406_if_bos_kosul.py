if :
    print("boş")
