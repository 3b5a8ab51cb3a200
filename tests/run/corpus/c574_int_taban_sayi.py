ikili = 1011
onluk = int(ikili, 2)
