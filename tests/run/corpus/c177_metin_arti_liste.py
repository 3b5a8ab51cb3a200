liste = [1, 2]
print("Liste: " + liste)
