Print("Merhaba")
