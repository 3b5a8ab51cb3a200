yas = int(input("Yaşın: "))
print("Ehliyet alabilirsin" if yas >= 18 else "Alamazsın"
print("Bitti")
