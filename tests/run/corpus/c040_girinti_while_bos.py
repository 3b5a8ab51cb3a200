sayac = 0
while sayac < 5:
sayac = sayac + 1
