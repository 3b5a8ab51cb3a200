class = "9-A"
print(class)
