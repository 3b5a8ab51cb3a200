i = 0
while i < 3:
    # burada bir şey yapılacak
i += 1
