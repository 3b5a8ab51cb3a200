print("Sonuç:", 5 + 3))
