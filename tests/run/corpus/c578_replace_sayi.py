metin = "a1b1c"
yeni = metin.replace(1, "-")
