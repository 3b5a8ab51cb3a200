yas = 12
print("Yaşın: " + yas)
