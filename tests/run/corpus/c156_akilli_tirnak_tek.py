isim = ‘Ali’
