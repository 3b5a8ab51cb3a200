cumle = "bugün hava güzel"
kelimeler = cumle.splt()
