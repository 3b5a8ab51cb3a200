boy = 1.65
print("Boyun " + boy + " metre")
