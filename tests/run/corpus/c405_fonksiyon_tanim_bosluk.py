def selam:
    print("selam")
