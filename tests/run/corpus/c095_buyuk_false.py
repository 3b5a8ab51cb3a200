bitti = false
