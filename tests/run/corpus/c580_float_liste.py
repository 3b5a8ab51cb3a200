boylar = [1.60, 1.72]
ortalama = float(boylar)
