İsim = "Selin"
print(isim)
