sonuc = 5
return sonuc
