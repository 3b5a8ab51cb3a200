a = "3"
print(a * "4")
