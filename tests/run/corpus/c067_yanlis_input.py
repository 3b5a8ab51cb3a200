ad = imput("Adın ne? ")
print(ad)
