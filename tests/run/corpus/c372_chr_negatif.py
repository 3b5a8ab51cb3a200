harf = chr(-1)
