dosya = open("C:\Users\ogrenci\notlar.txt")
print(dosya.read())
