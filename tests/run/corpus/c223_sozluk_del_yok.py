telefonlar = {"Ali": "555"}
del telefonlar["Ayşe"]
