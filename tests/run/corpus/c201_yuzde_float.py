oran = float("%50")
