def selam("Ali"):
    print("Merhaba")
selam()
