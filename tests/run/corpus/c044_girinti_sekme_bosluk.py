x = 5
if x > 3:
	print("büyük")
        print("gerçekten büyük")
