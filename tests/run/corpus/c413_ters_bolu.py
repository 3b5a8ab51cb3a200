toplam = 5 + \ 3
