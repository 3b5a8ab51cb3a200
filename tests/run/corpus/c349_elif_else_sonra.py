x = 5
if x > 10:
    print("a")
else:
    print("b")
elif x > 3:
    print("c")
