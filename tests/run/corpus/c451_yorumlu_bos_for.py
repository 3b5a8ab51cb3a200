for i in range(3):
    # her turda bir şey yapılacak
print("bitti")
