sifre = "abc"
if sifre = "abc":
    print("doğru")
