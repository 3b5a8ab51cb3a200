devam = true
