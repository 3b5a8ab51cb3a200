boy = flaot("1.65")
