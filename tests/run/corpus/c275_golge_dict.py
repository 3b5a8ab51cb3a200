dict = {"a": 1}
bos = dict()
