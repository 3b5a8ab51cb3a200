Def selam():
    print("selam")
