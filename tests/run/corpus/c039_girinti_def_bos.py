def topla(a, b):
return a + b
