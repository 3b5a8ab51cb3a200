print(merhaba)
