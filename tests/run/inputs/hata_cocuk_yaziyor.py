# yanıtlar: x
import os, sys, time
if os.fork() == 0:
    for i in range(4):
        sys.stderr.write("çocuk süreç: %d\n" % i)
        sys.stderr.flush()
        time.sleep(0.15)
    os._exit(0)
sayi = int(input("Sayı: "))  # hata: ValueError
