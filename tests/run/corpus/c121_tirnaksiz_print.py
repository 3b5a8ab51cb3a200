print(Merhaba dünya)
