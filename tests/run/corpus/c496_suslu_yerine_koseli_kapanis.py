sehirler = {"Ankara": 6,
            "İzmir": 35]
print(sehirler)
