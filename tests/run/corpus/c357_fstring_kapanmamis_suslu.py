yas = 12
print(f"Yaşın {yas")
