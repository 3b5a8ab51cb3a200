def bilgi(ad, class):
    print(ad, class)
bilgi("Ece", "9-A")
