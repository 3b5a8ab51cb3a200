print(len("ali", "veli"))
