sehirler = {"istanbul": 34, "izmir": 35}
print(sehirler["İstanbul"])
