def bolme(a, b):
    return a // b, a % b
bolum, kalan, fazla = bolme(7, 2)
