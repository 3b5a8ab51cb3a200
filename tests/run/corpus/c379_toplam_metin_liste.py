notlar = ["70", "80"]
print(sum(notlar))
