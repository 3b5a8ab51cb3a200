yas = int(input("Yaş: "))
if yas >= 18:
    print("Reşit")
else;
    print("Reşit değil")
