yas = 12
isim = "Iþýl"
