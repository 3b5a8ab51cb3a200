puan = 90
mesaj = puan + " puan aldın"
