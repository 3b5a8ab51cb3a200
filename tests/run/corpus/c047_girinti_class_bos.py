class Hayvan:
def ses(self):
    pass
