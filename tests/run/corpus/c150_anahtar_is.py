is = "evet"
