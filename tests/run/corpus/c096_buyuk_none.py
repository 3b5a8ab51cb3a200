sonuc = none
