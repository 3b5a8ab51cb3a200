notlar = []
print(max(notlar))
