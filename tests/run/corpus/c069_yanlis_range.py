for i in rang(5):
    print(i)
