ad = "Ayşe"
tam = str(ad, "Yılmaz")
