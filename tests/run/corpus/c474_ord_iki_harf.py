harf = "ab"
print(ord(harf))
