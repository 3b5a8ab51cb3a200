meyveler = ["elma", "armut"]
meyveler.remove("muz")
