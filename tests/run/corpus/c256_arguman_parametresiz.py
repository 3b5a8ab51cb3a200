def selam():
    print("Merhaba")
selam("Ali")
