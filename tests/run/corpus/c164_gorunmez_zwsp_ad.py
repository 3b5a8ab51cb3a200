sa​yi = 5
