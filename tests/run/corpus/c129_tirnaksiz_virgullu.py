print(Merhaba, dünya)
