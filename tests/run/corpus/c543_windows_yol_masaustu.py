print("Dosya açılıyor")
f = open("C:\Users\Emre\Desktop\odev.txt", "w")
f.write("merhaba")
