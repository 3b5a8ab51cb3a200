kare = lambda x x * x
