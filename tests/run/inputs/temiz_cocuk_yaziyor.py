# yanıtlar: Ali
import os, sys, time
if os.fork() == 0:
    for i in range(3):
        sys.stderr.write("arka plan: %d\n" % i)
        sys.stderr.flush()
        time.sleep(0.1)
    os._exit(0)
ad = input("Adın: ")
print(ad)
os.wait()
