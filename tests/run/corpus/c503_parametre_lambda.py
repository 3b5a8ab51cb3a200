def uygula(lambda, x):
    return lambda(x)
