cevap = "EVET"
print(cevap.lowwer())
