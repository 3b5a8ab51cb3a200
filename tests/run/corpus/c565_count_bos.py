cumle = "ali ata bak"
print(cumle.count())
