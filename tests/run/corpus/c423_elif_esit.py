not_ = int(input("Notun: "))
if not_ > 85:
    print("Pekiyi")
elif not_ = 50:
    print("Geçti")
