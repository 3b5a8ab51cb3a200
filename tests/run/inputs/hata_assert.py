# yanıtlar: -3
n = int(input("Pozitif sayı: "))
assert n > 0, "sayı pozitif olmalı"  # hata: AssertionError
