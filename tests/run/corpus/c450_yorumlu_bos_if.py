x = int(input())
if x > 0:
    # pozitif sayılar
else:
    print("negatif")
