baslik = "MENÜ"
print(baslik.center(20, "*-"))
