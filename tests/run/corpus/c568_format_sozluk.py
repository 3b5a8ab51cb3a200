sonuc = {"ort": 72.5}
print(f"Ortalama {sonuc:.1f}")
