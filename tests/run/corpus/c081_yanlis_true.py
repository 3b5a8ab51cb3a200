while ture:
    break
