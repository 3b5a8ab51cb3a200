en_kucuk = min([])
