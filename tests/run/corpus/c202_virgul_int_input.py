girdi = "12,5"
kilo = int(girdi)
