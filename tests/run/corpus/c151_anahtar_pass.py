pass = "1234"
