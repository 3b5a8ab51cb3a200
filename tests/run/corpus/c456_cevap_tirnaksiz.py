cevap = input("Başkent neresi? ")
if cevap == ankara:
    print("Doğru")
