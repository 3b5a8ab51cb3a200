def say(n):
    return say(n + 1)
say(1)
