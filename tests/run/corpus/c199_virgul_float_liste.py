degerler = ["2,5", "3,75"]
toplam = float(degerler[0]) + float(degerler[1])
