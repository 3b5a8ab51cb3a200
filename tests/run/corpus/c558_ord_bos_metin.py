kelime = "merhaba"
kod = ord(kelime)
