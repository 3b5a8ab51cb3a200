notlar = [70, 80]
sum = 0
print(sum(notlar))
