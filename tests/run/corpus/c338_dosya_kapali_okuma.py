f = open("c_kapali.txt", "w")
f.write("merhaba")
f.close()
f.write("tekrar")
