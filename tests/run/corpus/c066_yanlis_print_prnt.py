prnt("Merhaba")
