class Ogrenci
    pass
