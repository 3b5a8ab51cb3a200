meyveler = [
    "elma",
    "armut",
    "kiraz"

print(len(meyveler))
