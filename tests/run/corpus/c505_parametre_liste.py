def topla([1, 2, 3]):
    return sum([1, 2, 3])
