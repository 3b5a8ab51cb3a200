from = "Ankara"
