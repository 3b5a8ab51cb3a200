boy = float("bir buçuk")
