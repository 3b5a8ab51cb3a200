def hesapla(return):
    print(return)
