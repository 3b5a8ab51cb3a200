print("Merhaba dünya"
