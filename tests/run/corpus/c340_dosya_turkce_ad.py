f = open("ödevler.txt", encoding="utf-8")
