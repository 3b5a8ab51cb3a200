telefon = "05551234567"
if telefon.startswith(0):
    print("Türkiye")
