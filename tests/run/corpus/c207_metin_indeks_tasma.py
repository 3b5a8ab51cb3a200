kelime = "kalem"
print(kelime[5])
