with open("c_windows_liste.txt", "wb") as f:
    f.write("çilek\nüzüm\nşeftali\n".encode("cp1254"))
for satir in open("c_windows_liste.txt", encoding="utf-8"):
    print(satir)
