alan = 4 × 5
