notlar = []
ortalama = sum(notlar) / len(notlar)
