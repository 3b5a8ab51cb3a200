str = "metin"
print("Yaş: " + str(12))
