mesaj = "Puan: "
puan = 5
mesaj += puan
