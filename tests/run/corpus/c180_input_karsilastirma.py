yas = input("Yaşın kaç? ")
if yas > 10:
    print("Büyüksün")
