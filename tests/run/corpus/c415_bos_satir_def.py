def hesapla():
print("bitti")
