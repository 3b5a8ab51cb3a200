def dis():
    x = 1
    def ic():
        x += 1
    ic()
dis()
