cevap = "evet"
print(çevap)
