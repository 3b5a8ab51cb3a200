isim = "Elif"
pirnt(isim)
