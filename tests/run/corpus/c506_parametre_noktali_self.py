class Ogrenci:
    def __init__(self, self.isim):
        pass
