# yanıtlar: abc
import warnings
warnings.warn("dikkat: eski yöntem")
sayi = int(input("Sayı: "))  # hata: ValueError
