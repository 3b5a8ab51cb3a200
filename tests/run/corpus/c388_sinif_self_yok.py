class Sayac:
    def __init__(self):
        deger = 0
    def artir(self):
        self.deger += 1
s = Sayac()
s.artir()
