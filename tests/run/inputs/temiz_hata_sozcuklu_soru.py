# yanıtlar: h
cevap = input("Hata (Error) var mı? [e/h]: ")
print("Tamam" if cevap == "h" else "Bakalım")
