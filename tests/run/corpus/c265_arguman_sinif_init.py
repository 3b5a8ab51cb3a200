class Ogrenci:
    def __init__(self, ad, numara):
        self.ad = ad
        self.numara = numara
o = Ogrenci("Ali")
