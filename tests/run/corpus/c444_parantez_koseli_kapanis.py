print("Toplam:",
      5 + 6]
