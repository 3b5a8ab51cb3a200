with open("c_windows_notlar.txt", "wb") as f:
    f.write("Öğrenci: Şükrü Işık\n".encode("cp1254"))
with open("c_windows_notlar.txt", encoding="utf-8") as f:
    print(f.read())
