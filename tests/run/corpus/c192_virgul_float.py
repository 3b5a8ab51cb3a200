boy = float("1,65")
