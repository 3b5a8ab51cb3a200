print(Merhaba)
