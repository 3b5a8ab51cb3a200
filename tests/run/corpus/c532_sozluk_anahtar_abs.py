kisaltmalar = {"abd": "Amerika", "ab": "Avrupa Birliği"}
print(kisaltmalar[abd])
