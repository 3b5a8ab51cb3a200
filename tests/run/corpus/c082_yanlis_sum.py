notlar = [70, 80]
print(summ(notlar))
