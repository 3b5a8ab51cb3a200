notlar = {"matematik": 90}
print(notlar["Matematik"])
