# yanıtlar: 2
import time, warnings
warnings.warn("uyarı")
time.sleep(0.5)
b = int(input("Bölen: "))
print(1 / (b - 2))  # hata: ZeroDivisionError
