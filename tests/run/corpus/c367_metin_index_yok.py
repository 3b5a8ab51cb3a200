cumle = "merhaba dünya"
print(cumle.index("x"))
