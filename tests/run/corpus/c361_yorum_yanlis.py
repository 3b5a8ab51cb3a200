// bu bir yorum
print("merhaba")
