kuş = "serçe"
print(kus)
