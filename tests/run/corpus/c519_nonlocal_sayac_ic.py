def oyun():
    skor = 0
    def puan_al():
        # her doğru cevap 10 puan
        skor += 10
    puan_al()
    print(skor)
oyun()
