import math
alan = input("Karenin alanı: ")
kenar = math.sqrt(alan)
print(kenar)
