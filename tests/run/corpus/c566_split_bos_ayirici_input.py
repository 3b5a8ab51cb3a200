kelimeler = input("Cümle: ")
liste = kelimeler.split("")
