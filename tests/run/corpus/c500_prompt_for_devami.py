>>> for harf in "kedi":
...     print(harf)
