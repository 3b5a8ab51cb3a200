fark = 10 – 3
