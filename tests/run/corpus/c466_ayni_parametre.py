def alan(kenar, kenar):
    return kenar * kenar
print(alan(3, 3))
