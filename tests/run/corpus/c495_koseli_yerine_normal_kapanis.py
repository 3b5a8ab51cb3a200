notlar = [
    80, 95,
    70)
print(max(notlar))
