dersler = {"matematik": [90, 80],
           "fizik": [70, 65]
print(dersler["fizik"])
