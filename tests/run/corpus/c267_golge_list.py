list = [1, 2, 3]
yeni = list("abc")
