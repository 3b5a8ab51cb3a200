class Araba:
    def __init__(self):
        self.renk = "kırmızı"
a = Araba()
print(a.hiz)
