x = int(input())
if x > 0:
    print("pozitif")
else:
    # negatifler için mesaj
print("son")
