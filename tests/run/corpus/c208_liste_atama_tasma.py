gunler = ["pazartesi", "salı"]
gunler[2] = "çarşamba"
