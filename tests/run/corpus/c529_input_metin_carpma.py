kisa = input("Kısa kenar: ")
uzun = input("Uzun kenar: ")
alan = kisa * uzun
print(alan)
