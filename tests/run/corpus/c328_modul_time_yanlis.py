import time
time.bekle(1)
