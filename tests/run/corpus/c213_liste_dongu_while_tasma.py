isimler = ["Ali", "Ayşe"]
i = 0
while i <= len(isimler):
    print(isimler[i])
    i += 1
