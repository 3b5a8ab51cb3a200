prınt("Merhaba")
