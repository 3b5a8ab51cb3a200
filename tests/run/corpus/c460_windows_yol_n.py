yol = "D:\Nilay\odev.txt"
print(yol)
