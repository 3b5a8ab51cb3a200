konum = [3, 4]
harita = {konum: "hazine"}
