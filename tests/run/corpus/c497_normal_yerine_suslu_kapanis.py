print("Toplam", 4 + 5}
