okul = {"9A": {"mevcut": 30}}
print(okul["9A"]["ogretmen"])
