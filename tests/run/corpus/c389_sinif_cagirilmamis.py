class Kopek:
    def havla(self):
        print("hav")
k = Kopek
k.havla()
