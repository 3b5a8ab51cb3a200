# yanıtlar: 7
import warnings
warnings.warn("Bu program eski")
sayi = int(input("Sayı: "))
print(sayi)
