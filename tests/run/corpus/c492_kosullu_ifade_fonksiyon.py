def isaret(x):
    return ("pozitif" if x > 0 else "negatif"
print(isaret(5))
