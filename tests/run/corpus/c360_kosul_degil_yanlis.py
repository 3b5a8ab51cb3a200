bitti = False
if !bitti:
    print("devam")
