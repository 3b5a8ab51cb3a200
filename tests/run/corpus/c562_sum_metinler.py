harfler = ["k", "e", "d", "i"]
kelime = sum(harfler, "")
