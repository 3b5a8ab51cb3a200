range = 10
for i in range(3):
    print(i)
