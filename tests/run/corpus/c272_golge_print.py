print = "yaz"
print("Merhaba")
