not_ = int("85.5")
