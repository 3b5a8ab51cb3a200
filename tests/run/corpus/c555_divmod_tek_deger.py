dakika = 135
saat, kalan = divmod(dakika)
