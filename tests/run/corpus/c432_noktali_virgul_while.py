sayac = 0
while sayac < 3;
    sayac += 1
