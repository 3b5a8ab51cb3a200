Ad = "Kerem"
print("Merhaba " + ad)
