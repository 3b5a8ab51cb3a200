def selam():
    print("Merhaba")
	print("Nasılsın")
selam()
