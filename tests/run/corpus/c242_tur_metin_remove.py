cumle = "merhaba"
cumle.remove("a")
