def geri_say(n):
    print(n)
    geri_say(n - 1)
geri_say(3)
