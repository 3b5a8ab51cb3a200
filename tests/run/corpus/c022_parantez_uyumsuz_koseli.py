print("Merhaba"]
