def goster():
    print(puan)
    puan = 10
goster()
