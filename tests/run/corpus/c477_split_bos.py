cumle = "bugün hava güzel"
kelimeler = cumle.split("")
