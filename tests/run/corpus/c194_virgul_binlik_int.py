maas = int("15,000")
